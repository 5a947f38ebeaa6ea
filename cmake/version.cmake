# The version the program and its packages carry, and the time every packed file is given.
#
# A build past a release is <release>+git<N>.<commit>, N the commits since the release's tag
# v<release> (since the first commit while there is none), so that each commit's .deb sorts
# above the one before and a rebuilt package replaces the installed one. A Debian package names
# its version itself, from debian/changelog, and hands it in as LAPKOR_VERSION.
set(LAPKOR_VERSION "" CACHE STRING "The version to carry (empty: the release, or from git)")

# The release is the newest entry of debian/changelog, which every install carries. A
# distribution's own upload of it adds to the version after a + or a ~ (1.0.0+nmu1).
set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
file(STRINGS ${changelog} heading LIMIT_COUNT 1)
string(REGEX MATCH "^lapkor \\(([^)+~]*)" heading "${heading}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog's newest release is '${CMAKE_MATCH_1}', the project's "
                        "${PROJECT_VERSION}: a release changes both")
endif()
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" released "${trailer}")
execute_process(COMMAND date --utc --date=${released} +%s OUTPUT_VARIABLE lapkor_release_epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date --utc --date=@${lapkor_release_epoch} +%F
    OUTPUT_VARIABLE LAPKOR_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})

find_package(Git QUIET)
set(lapkor_git_dir "")
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE lapkor_git_dir
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE not_in_git)
    if(not_in_git)
        set(lapkor_git_dir "")
    endif()
endif()

# git_output(VAR ARGS...): what git prints, with its error fatal.
function(git_output var)
    execute_process(COMMAND ${GIT_EXECUTABLE} ${ARGN} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${var} "${out}" PARENT_SCOPE)
endfunction()

if(LAPKOR_VERSION)
    set(lapkor_version ${LAPKOR_VERSION})
elseif(lapkor_git_dir)
    set(tag v${PROJECT_VERSION})
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --verify --quiet ${tag}^{commit}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_QUIET RESULT_VARIABLE untagged)
    if(untagged)
        git_output(commits rev-list --count HEAD)
    else()
        git_output(commits rev-list --count ${tag}..HEAD)
    endif()
    if(commits EQUAL 0)
        set(lapkor_version ${PROJECT_VERSION})
    else()
        git_output(commit rev-parse --short=8 HEAD)
        set(lapkor_version ${PROJECT_VERSION}+git${commits}.${commit})
    endif()
else()
    set(lapkor_version ${PROJECT_VERSION})
endif()

# Reproducible by default: the packed files' times are the last commit's, or without git the
# newest entry's of debian/changelog, as dpkg-buildpackage takes it; a SOURCE_DATE_EPOCH given
# at configure time wins, as the reproducible-builds convention has it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(lapkor_source_date $ENV{SOURCE_DATE_EPOCH})
elseif(lapkor_git_dir)
    git_output(lapkor_source_date log -1 --format=%ct)
else()
    set(lapkor_source_date ${lapkor_release_epoch})
endif()

# Configured again at each new commit or checkout, which git notes in the log of HEAD.
foreach(file HEAD logs/HEAD)
    if(lapkor_git_dir AND EXISTS ${lapkor_git_dir}/${file})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lapkor_git_dir}/${file})
    endif()
endforeach()
set(LAPKOR_FULL_VERSION ${lapkor_version})
set(LAPKOR_SOURCE_DATE_EPOCH ${lapkor_source_date})
message(STATUS "Lapkor ${LAPKOR_FULL_VERSION}, files dated ${LAPKOR_SOURCE_DATE_EPOCH}")
