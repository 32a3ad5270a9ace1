# Run by `cmake --install`: the files of the installed tree that depend on its prefix or are links.
# ZG_BINDIR, ZG_DATADIR, ZG_ARIA2C, ZG_DESKTOP_ENTRY and ZG_PORTABLE_INIT are set by the install
# rule before it.

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/${ZG_BINDIR}")
file(INSTALL "${ZG_PORTABLE_INIT}" DESTINATION "${root}/${ZG_BINDIR}" USE_SOURCE_PERMISSIONS)
message(STATUS "Installing: ${root}/${ZG_BINDIR}/PortableInit")
file(CREATE_LINK "${ZG_ARIA2C}" "${root}/${ZG_BINDIR}/aria2c" SYMBOLIC)
message(STATUS "Installing: ${root}/${ZG_BINDIR}/aria2c -> ${ZG_ARIA2C}")

# The entry starts the launcher with the link it opens. The Exec key quotes the program's path:
# inside the quotes a backslash, double quote, backquote and dollar sign are escaped, a percent
# sign is doubled, and the value's own backslashes doubled.
set(program "${CMAKE_INSTALL_PREFIX}/${ZG_BINDIR}/ZorvaGamesLauncher")
string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(ZG_LAUNCHER_EXEC "\"${quoted}\"")
set(entry "${root}/${ZG_DATADIR}/applications/Orlimar.ZorvaGames.desktop")
configure_file("${ZG_DESKTOP_ENTRY}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")
