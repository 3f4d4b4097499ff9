"Is water wet?                                                                                                                                                                                                                                             "
"True                                              "
"False                                             "
"                                                  "
"                                                  "
"A"
"T"
"Which, of these ”three”,
is 5 €?                                                                  