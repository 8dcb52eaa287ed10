# Writes the record file of an empty system dictionary: its 24-byte header
# alone (8 characters of date, 8 of time, 8 not read), with the build stamp
# taken from the first line of STAMP ("YY-MM-DD hh:mm:ss").
#   cmake -DSTAMP=<stamp.txt> -DOUT=<sys.Dbs> -P write_header.cmake
file(STRINGS "${STAMP}" lines LIMIT_COUNT 1)
list(GET lines 0 stamp)
string(LENGTH "${stamp}" length)
if(NOT length EQUAL 17)
  message(FATAL_ERROR "${STAMP}: the stamp must read YY-MM-DD hh:mm:ss")
endif()
string(SUBSTRING "${stamp}" 0 8 date)
string(SUBSTRING "${stamp}" 9 8 time)
file(WRITE "${OUT}" "${date}${time}        ")
