What is 2+2?,3,4
5,"6",BM
