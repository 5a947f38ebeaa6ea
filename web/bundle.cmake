# Writes one file of the site from several, one after another, so that the page asks for one
# file where it would ask for several, each costing a request on a slow link. With STRICT, a
# script begins with "use strict", which only its start can say for all of it.
#   cmake -DOUTPUT=<file> -DFILES=<files, comma-separated> -DSTRICT=ON|OFF -P bundle.cmake
string(REPLACE "," ";" files "${FILES}")
set(bundle "")
if(STRICT)
    string(APPEND bundle "\"use strict\";\n")
endif()
foreach(file IN LISTS files)
    file(READ ${file} part)
    string(APPEND bundle "${part}")
endforeach()
file(WRITE ${OUTPUT} "${bundle}")
