# Install layout of a Debian game: the binary under games/, its data under share/games/<name>/.
# The executable finds its data through the relative path between the two folders, so a prefix can
# be moved (app/ContentLocation).
set(DOMINOES_INSTALL_BINDIR "games" CACHE STRING "Folder of the installed executable, under the prefix")
set(DOMINOES_INSTALL_DATADIR "share/games/tarquel-dominoes" CACHE STRING "Folder of the installed data, under the prefix")
set(DOMINOES_APP_ID "org.tarquel.Dominoes")
file(RELATIVE_PATH DOMINOES_RELATIVE_DATA_DIR "/prefix/${DOMINOES_INSTALL_BINDIR}" "/prefix/${DOMINOES_INSTALL_DATADIR}")
