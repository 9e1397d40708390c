# cmake -DPROGRAM=FILE -DOUT=FILE -P shlibdeps.cmake: writes the Debian dependencies of PROGRAM, from the
# libraries it links, as one Depends line in OUT. Run once the program is linked, so packing it costs nothing.
get_filename_component(work "${OUT}.work" ABSOLUTE)
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")  # dpkg-shlibdeps looks for one
execute_process(COMMAND dpkg-shlibdeps -O "${PROGRAM}" WORKING_DIRECTORY "${work}"
                RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of ${PROGRAM}: ${errors}")
endif()
file(WRITE "${OUT}" "${CMAKE_MATCH_1}")
