# Run by `cmake --install`: writes the menu entry for the prefix given at install time, naming
# the installed program by its full path (a prefix such as ~/.local often has its bin/ outside
# PATH). Expects ZDAYS_BINDIR, ZDAYS_DESKTOP_IN and ZDAYS_DESKTOP_OUT.
set(program "${CMAKE_INSTALL_PREFIX}/${ZDAYS_BINDIR}/zdays")
# A string value of a desktop file escapes its backslashes.
string(REPLACE "\\" "\\\\" zdays_try_exec "${program}")
# The Exec key quotes a path with reserved characters and escapes \ " ` $ inside the quotes;
# the string escaping then doubles the backslashes once more.
set(exec "${program}")
if(exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
  string(REPLACE "\\" "\\\\" exec "${exec}")
endif()
set(zdays_exec "${exec}")
configure_file("${ZDAYS_DESKTOP_IN}" "${ZDAYS_DESKTOP_OUT}" @ONLY)
