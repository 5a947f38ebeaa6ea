# The WebAssembly build (emcmake, LAPKOR_WINDOW=OFF): the rules, the replay run by node and the
# page. Debian's JSON library is header-only; its folder alone is put on the include path, since
# the rest of /usr/include belongs to the machine's C library, not emscripten's.
set(web_json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${web_json_include})
file(CREATE_LINK /usr/include/nlohmann ${web_json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_json_include})
