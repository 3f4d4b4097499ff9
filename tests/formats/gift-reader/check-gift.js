#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a GIFT file that tsttool exported with gift-pegjs, a parser written
// apart from this project, and compares what it gets with what the test holds.
//
//   node check-gift.js EXPORT.gift EXPECTED.json
//
// EXPECTED.json: {"questions": [...]}, one entry for each question that must be
// in the file, in order: {"number": N, "kind": "MC", "stem": "...",
// "options": ["...", ...], "right": INDEX} or {"number": N, "kind": "TF",
// "stem": "...", "truth": true|false}. Texts have LF for a line break.
//
// Exit status 0 when everything matches; 1 with one line for each difference,
// or the parser's message when it refuses the file; 2 for unusable arguments.
'use strict';

const fs = require('fs');
const { parse } = require('gift-pegjs');

// gift-pegjs shows plain text as a browser would: a run of blanks becomes one
// blank and the ends are trimmed; a line break written as \n stays. Moodle's
// own importer keeps the blanks, so the comparison follows the reader at hand
// and nothing more: every other character must come back as it was.
function asReaderKeepsIt(text) {
  const lineBreak = '\uE000';  // not a blank to the reader, as its own stand-in is not
  return text.replace(/\n/g, lineBreak).replace(/\s\s+/g, ' ').trim()
      .replace(new RegExp(lineBreak, 'g'), '\n');
}

// The credit an answer gives, in percent: "=" is full credit unless a weight
// says otherwise, "~" none unless a weight says otherwise.
function credit(choice) {
  if (choice.weight !== null && choice.weight !== undefined) return choice.weight;
  return choice.isCorrect ? 100 : 0;
}

function check(questions, expected) {
  const problems = [];
  if (questions.length !== expected.length) {
    problems.push(`${questions.length} questions read, ${expected.length} expected: ` +
                  questions.map((q) => JSON.stringify(q.title)).join(', '));
    return problems;
  }
  expected.forEach((want, i) => {
    const got = questions[i];
    const name = `question ${want.number}`;
    const differ = (what, a, b) => problems.push(
        `${name}: ${what}: read ${JSON.stringify(a)}, expected ${JSON.stringify(b)}`);

    if (got.title !== `Question ${want.number}`) differ('title', got.title, `Question ${want.number}`);
    if (got.hasEmbeddedAnswers) problems.push(`${name}: read as a missing-word question`);
    const stem = got.stem ? got.stem.text : '';
    if (stem !== asReaderKeepsIt(want.stem)) differ('stem', stem, asReaderKeepsIt(want.stem));
    if (want.stem.trim() !== '' && got.stem.format !== 'plain') {
      differ('stem format', got.stem.format, 'plain');
    }

    if (want.kind === 'TF') {
      if (got.type !== 'TF') return differ('type', got.type, 'TF');
      if (got.isTrue !== want.truth) differ('true or false', got.isTrue, want.truth);
      return;
    }
    if (got.type !== 'MC') return differ('type', got.type, 'MC');
    const texts = got.choices.map((c) => c.text.text);
    const wantTexts = want.options.map(asReaderKeepsIt);
    if (JSON.stringify(texts) !== JSON.stringify(wantTexts)) differ('options', texts, wantTexts);
    got.choices.forEach((c, k) => {
      if (c.text.format !== 'plain') differ(`option ${k + 1} format`, c.text.format, 'plain');
      if (c.feedback !== null) differ(`option ${k + 1} feedback`, c.feedback, null);
    });
    const credits = got.choices.map(credit);
    const wantCredits = want.options.map((_, k) => (k === want.right ? 100 : 0));
    if (JSON.stringify(credits) !== JSON.stringify(wantCredits)) {
      differ('credit in percent', credits, wantCredits);
    }
    const full = credits.filter((c) => c === 100).length;
    if (full !== 1) problems.push(`${name}: ${full} options give full credit, not one`);
  });
  return problems;
}

function main() {
  if (process.argv.length !== 4) {
    console.error('usage: node check-gift.js EXPORT.gift EXPECTED.json');
    return 2;
  }
  const gift = fs.readFileSync(process.argv[2], 'utf8');
  const expected = JSON.parse(fs.readFileSync(process.argv[3], 'utf8')).questions;
  let questions;
  try {
    questions = parse(gift);
  } catch (e) {
    const where = e.location ? ` (line ${e.location.start.line}, column ${e.location.start.column})` : '';
    console.log(`gift-pegjs refuses the file${where}: ${e.message}`);
    return 1;
  }
  const problems = check(questions, expected);
  problems.forEach((p) => console.log(p));
  if (problems.length === 0) console.log(`gift-pegjs read ${questions.length} questions as expected`);
  return problems.length === 0 ? 0 : 1;
}

process.exitCode = main();
