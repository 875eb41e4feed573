// The game floors' shared precompiled header is built with this file (see CMakeLists.txt); it
// holds no code of its own.
