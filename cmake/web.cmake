# The WebAssembly build (emcmake, LAPKOR_WINDOW=OFF): the rules, the replay run by node and the
# page. Debian's JSON library is header-only; its folder alone is put on the include path, since
# the rest of /usr/include belongs to the machine's C library, not emscripten's.
set(web_json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${web_json_include})
file(CREATE_LINK /usr/include/nlohmann ${web_json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_json_include})

# lapkor_js_library(TARGET FILE...): the emscripten JavaScript libraries FILE (in the current
# source folder) implement C prototypes that TARGET's code declares. A library passes them on to
# every module it is linked into. Either way an edit of one links again what has it: a module
# depends on it for its link; a library, which is archived rather than linked, builds its
# objects again, and every module that links it follows.
function(lapkor_js_library target)
    get_target_property(type ${target} TYPE)
    foreach(file IN LISTS ARGN)
        set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        # SHELL: keeps each flag with its file, which CMake would otherwise merge as duplicates.
        if(type STREQUAL "EXECUTABLE")
            target_link_options(${target} PRIVATE "SHELL:--js-library ${path}")
            set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${path})
        else()
            target_link_options(${target} INTERFACE "SHELL:--js-library ${path}")
            get_target_property(sources ${target} SOURCES)
            set_property(SOURCE ${sources} APPEND PROPERTY OBJECT_DEPENDS ${path})
        endif()
    endforeach()
endfunction()

# The whole program optimised at its link, across the libraries and the C++ library, which makes
# the page's module smaller: every byte of it is on the first visit's path.
add_compile_options(-flto)
add_link_options(-flto)
