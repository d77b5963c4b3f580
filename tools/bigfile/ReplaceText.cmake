# Writes a copy of a text file with one text replaced throughout:
#   cmake -DIN=<file> -DOUT=<file> -DFROM=<text> -DTO=<text> -P ReplaceText.cmake
file(READ "${IN}" text)
string(REPLACE "${FROM}" "${TO}" text "${text}")
file(WRITE "${OUT}" "${text}")
