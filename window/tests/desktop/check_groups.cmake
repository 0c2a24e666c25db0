# Fails when a desktop script has a group of checks that CMakeLists.txt does
# not list. CTest runs a script's groups one by one, each picked by its name,
# so a group nobody lists would run nowhere and fail nowhere. Every call at the
# start of a line is taken as a group: `describe('<group>'` (or with double
# quotes); any other call there, such as a check outside a group, fails too, as
# no listed name picks it. Calls further in belong to a group.
#   cmake -DFOLDER=<folder of *_test.mjs> -DLISTED=<script>:<group>,... -P check_groups.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT FOLDER)
  message(FATAL_ERROR "FOLDER is not set")
endif()
string(REPLACE "," ";" listed "${LISTED}")

file(GLOB scripts RELATIVE ${FOLDER} ${FOLDER}/*_test.mjs)
set(bad 0)
set(groups 0)
foreach(script IN LISTS scripts)
  file(STRINGS ${FOLDER}/${script} calls REGEX "^(describe|suite|test|it)[ .(]")
  foreach(call IN LISTS calls)
    if(call MATCHES "^describe\\([\"']([a-z0-9_]+)[\"']")
      set(group ${CMAKE_MATCH_1})
      math(EXPR groups "${groups} + 1")
      if(NOT "${script}:${group}" IN_LIST listed)
        message("group not listed: ${script}: ${group}")
        math(EXPR bad "${bad} + 1")
      endif()
    else()
      message("not a group CTest can pick by name: ${script}: ${call}")
      math(EXPR bad "${bad} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH scripts checked)
if(bad GREATER 0)
  message(FATAL_ERROR "${bad} call(s) of the desktop scripts run in no test: "
                      "list each group in window/tests/desktop/CMakeLists.txt")
endif()
message("all ${groups} groups of ${checked} desktop scripts are listed")
