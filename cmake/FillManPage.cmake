# Fills in the install's paths of a man page: KUZO_MAN_TEMPLATE, with @BASH_COMPLETION_FILE@
# where the page names the bash completion, becomes KUZO_MAN_PAGE, for the install under
# KUZO_PREFIX whose data folder is KUZO_DATADIR (as GNUInstallDirs has it: relative to the prefix,
# or absolute). Run as a script (cmake -P) by the build, and by cmake/InstallManPage.cmake.
if(IS_ABSOLUTE "${KUZO_DATADIR}")
    set(datadir "${KUZO_DATADIR}")
else()
    set(datadir "${KUZO_PREFIX}/${KUZO_DATADIR}")
endif()
# In roff a backslash begins an escape and a hyphen is a minus sign only when escaped.
string(REPLACE "\\" "\\e" completion "${datadir}/bash-completion/completions/kuzo-cli")
file(READ "${KUZO_MAN_TEMPLATE}" page)
string(REPLACE "@BASH_COMPLETION_FILE@" "${completion}" page "${page}")
file(WRITE "${KUZO_MAN_PAGE}" "${page}")
