# Writes a window layout from its template: @VARIABLE@ places take the About texts given with -D,
# and UNIT1_H, UNIT1_CPP, UNIT2_H, UNIT2_CPP the whole text of those files in SOURCE_DIR.
#   cmake -DTEMPLATE=in.ui -DOUTPUT=out.ui -DSOURCE_DIR=src [-DTRAMZEL_AUTHOR=...] -P configure_layout.cmake
foreach(file Unit1.h Unit1.cpp Unit2.h Unit2.cpp)
    file(READ "${SOURCE_DIR}/${file}" text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(MAKE_C_IDENTIFIER "${file}" name)
    string(TOUPPER "${name}" name)
    set(${name} "${text}")
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
