// Filled by the engine runtime: the common fixture of every test.
