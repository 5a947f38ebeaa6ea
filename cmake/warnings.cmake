# Every target of the project links lapkor_warnings.
add_library(lapkor_warnings INTERFACE)
target_compile_options(lapkor_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wold-style-cast -Wimplicit-fallthrough
    $<$<BOOL:${LAPKOR_WERROR}>:-Werror>)
