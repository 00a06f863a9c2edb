// libgame.so: the game's classes live in the subsystem folders beside this one.
