if(LAPKOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# What the tests, and the programs they start, run with under the sanitizers.
set(LAPKOR_TEST_ENVIRONMENT "")
if(LAPKOR_SANITIZE)
    set(LAPKOR_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
endif()
