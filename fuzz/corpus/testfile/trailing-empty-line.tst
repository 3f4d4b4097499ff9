"Is water wet?                                                                                                                                                                                                                                             "
"True                                              "
"False                                             "
"                                                  "
"                                                  "
"A"
"T"

