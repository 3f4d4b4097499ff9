"Q"xyz
"a"  ,"b"
"c"
"d"
"A"
"M"