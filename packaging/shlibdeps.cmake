# cmake "-DPROGRAMS=FILE;FILE" -DOUT=FILE -P shlibdeps.cmake: writes the Debian dependencies of the programs,
# from the libraries they link, as one Depends line in OUT. Run once they are linked, so packing costs nothing.
get_filename_component(work "${OUT}.work" ABSOLUTE)
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")  # dpkg-shlibdeps looks for one
execute_process(COMMAND dpkg-shlibdeps -O ${PROGRAMS} WORKING_DIRECTORY "${work}"
                RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of ${PROGRAMS}: ${errors}")
endif()
file(WRITE "${OUT}" "${CMAKE_MATCH_1}")
