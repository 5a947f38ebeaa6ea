# The optimised builds are hardened as Debian hardens its packages, and so is the build type
# None, which takes all its flags from a distribution's CXXFLAGS (Debian's dh configures with
# it). The sanitizer build is not: the sanitizers check far more, and fortified functions would
# hide faults from them.
option(LAPKOR_HARDEN
    "Harden the optimised builds (fortified functions, stack protector, PIE, full RELRO)" ON)

set(LAPKOR_HARDENED OFF)
if(LAPKOR_HARDEN AND NOT LAPKOR_SANITIZE
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel|None)$")
    set(LAPKOR_HARDENED ON)
    string(TOUPPER ${CMAKE_BUILD_TYPE} config)

    # Glibc's checks need optimisation, which None has only where the given flags ask for it.
    # A packager's flags or the compiler itself may define the macro already: a second
    # definition would be a warning.
    separate_arguments(given NATIVE_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${given} -dM -E -x c++ /dev/null
        OUTPUT_VARIABLE predefined COMMAND_ERROR_IS_FATAL ANY)
    if(predefined MATCHES "#define __OPTIMIZE__ "
       AND NOT predefined MATCHES "#define _FORTIFY_SOURCE ")
        add_compile_definitions(_FORTIFY_SOURCE=2)
    endif()

    # Ours first on the command line, so that a distribution's CMAKE_CXX_FLAGS and LDFLAGS,
    # which come after them, win wherever they say otherwise.
    string(PREPEND CMAKE_CXX_FLAGS "-fstack-protector-strong ")
    string(PREPEND CMAKE_EXE_LINKER_FLAGS "-Wl,-z,relro -Wl,-z,now ")

    include(CheckPIESupported)
    check_pie_supported()
    if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE)
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    endif()
endif()
