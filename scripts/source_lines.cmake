# The lines of a source file as a CMake list, for the source checks: brackets
# turn into braces (a CMake list treats brackets, semicolons and backslashes
# specially), so patterns look for "{" where the code has "[".
function(qor_source_lines path out)
  file(READ "${path}" text)
  string(REPLACE "[" "{" text "${text}")
  string(REPLACE "]" "}" text "${text}")
  string(REGEX REPLACE "[;\\\\]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
