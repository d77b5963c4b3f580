# Writes a copy of a text file with one text replaced throughout and, when INSERT names a file, that
# file's text put after the first line that reads "block":
#   cmake -DIN=<file> -DOUT=<file> -DFROM=<text> -DTO=<text> [-DINSERT=<file>] -P ReplaceText.cmake
file(READ "${IN}" text)
string(REPLACE "${FROM}" "${TO}" text "${text}")
if(INSERT)
  file(READ "${INSERT}" inserted)
  string(FIND "${text}" "\nblock\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "${IN} has no block line")
  endif()
  math(EXPR at "${at} + 7")
  string(SUBSTRING "${text}" 0 ${at} head)
  string(SUBSTRING "${text}" ${at} -1 tail)
  set(text "${head}${inserted}${tail}")
endif()
file(WRITE "${OUT}" "${text}")
