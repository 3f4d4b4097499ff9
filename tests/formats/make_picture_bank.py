#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a Moodle XML bank as a course exports it, each question with a picture
# carried inside it as base64, to standard output as it goes (nothing is held).
#   make_picture_bank.py QUESTIONS PICTURE_BYTES
# Question k (from 1) is "Question k", options "one" to "four", right answer
# k % 4 (0 is A); every seventh is an essay, which an import skips.
import base64
import sys

questions = int(sys.argv[1])
picture = int(sys.argv[2])
payload = base64.b64encode(bytes((i * 7 + 3) % 256 for i in range(picture * 3 // 4))).decode()
out = sys.stdout
out.write('<?xml version="1.0" encoding="UTF-8"?>\n<quiz>\n')
out.write('<question type="category"><category><text>$course$/Big</text></category></question>\n')
for k in range(1, questions + 1):
    if k % 7 == 0:
        out.write(f'<question type="essay"><name><text>Essay {k}</text></name>'
                  f'<questiontext format="html"><text>Write about {k}.</text></questiontext>'
                  '</question>\n')
    out.write(f'<question type="multichoice">\n<name><text>Q{k}</text></name>\n'
              f'<questiontext format="html"><text><![CDATA[<p>Question {k}</p>'
              f'<p><img src="@@PLUGINFILE@@/p{k}.png"></p>]]></text>\n'
              f'<file name="p{k}.png" path="/" encoding="base64">')
    out.write(payload)
    out.write('</file>\n</questiontext>\n<single>true</single>\n')
    for o, word in enumerate(["one", "two", "three", "four"]):
        fraction = 100 if o == k % 4 else 0
        out.write(f'<answer fraction="{fraction}" format="html"><text>{word}</text></answer>\n')
    out.write('</question>\n')
out.write('</quiz>\n')
