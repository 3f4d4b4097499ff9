"Q1
still the question, all of it