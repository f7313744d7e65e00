# The browser build (emscripten): the libraries come from scripts/web/deps's prefix, the tests
# and the sim run under node, and the page (build-web/page/citystrike.html) packs the assets.
# Included before the native package lookups, which it stands in for.

set(CITYSTRIKE_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Where scripts/web/deps installed the libraries")
set(CITYSTRIKE_NODE "node" CACHE STRING "The node that runs the tests")
if(NOT EXISTS "${CITYSTRIKE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${CITYSTRIKE_WEB_DEPS}: run scripts/web/deps first")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${CITYSTRIKE_WEB_DEPS}")
# Tests run as node scripts; this node fetches nothing from the network on its own.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CITYSTRIKE_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)

# One exception model everywhere: the test framework and the game throw through each other.
add_compile_options(-fwasm-exceptions)
# This clang takes the coroutines of the older libc++ (std::experimental) but warns about them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=4MB)

set(prefix "${CITYSTRIKE_WEB_DEPS}")
find_package(SQLite3 REQUIRED)
find_package(Bullet REQUIRED)
find_package(GTest REQUIRED CONFIG)
foreach(header_only glm::glm nlohmann_json::nlohmann_json)
  add_library(${header_only} INTERFACE IMPORTED)
  target_include_directories(${header_only} SYSTEM INTERFACE "${prefix}/include")
endforeach()

# Tests left out under node, which has no child processes: they start the citystrike program
# (SimClient, a validate run, an --ads refusal), an opener for web pages (the page opens a tab
# instead), or fork a second game process to kill it mid-save or to hold the store's lock. The
# damaged-store test is left out too: one of its damages is a broken free-page list, and this
# SQLite (same source and settings, built by clang for wasm) leaves no free pages where the
# fixture expects them, so that damage cannot be made.
set(CITYSTRIKE_TEST_DISCOVERY TEST_FILTER "-SimClient.*:BrowserOpenerTest.*:\
ProgressStoreTest.damaged_file_is_kept_aside_and_the_store_starts_empty:\
AnimationTest.validate_names_a_track_whose_child_is_missing:AdSettings.sim_refuses_a_bad_ads_option_before_it_runs:\
ProgressStoreTest.save_survives_being_killed_right_after:ProgressStoreTest.kill_during_saves_leaves_one_whole_save:\
ProgressStoreFiles.two_processes_keep_each_others_progress:ProgressStoreFiles.a_start_waits_for_another_processes_lock")

# What the desktop front-end links natively through pkg-config; its GL header becomes ES 3.0's.
add_library(PkgConfig::DESKTOP INTERFACE IMPORTED)
target_include_directories(PkgConfig::DESKTOP SYSTEM INTERFACE
  "${CMAKE_CURRENT_LIST_DIR}/../src/app/web/include" "${prefix}/include/SDL2" "${prefix}/include")
target_link_libraries(PkgConfig::DESKTOP INTERFACE
  "${prefix}/lib/libSDL2_mixer.a" "${prefix}/lib/libSDL2_ttf.a" "${prefix}/lib/libfreetype.a"
  "${prefix}/lib/libvorbisfile.a" "${prefix}/lib/libvorbis.a" "${prefix}/lib/libogg.a"
  "${prefix}/lib/libSDL2.a" "${prefix}/lib/libz.a")

# The page and its settings, once the native targets exist (at the end of the top folder).
function(citystrike_web_targets)
  set(web_dir "${CMAKE_CURRENT_SOURCE_DIR}/src/app/web")
  file(GLOB web_sources CONFIGURE_DEPENDS "${web_dir}/*.cpp")
  get_target_property(app_sources citystrike SOURCES)
  target_sources(citystrike PRIVATE ${web_sources})
  # Programs under node read and write the machine's files as they are.
  foreach(program citystrike citystrike_tests)
    target_link_options(${program} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
  endforeach()
  # The node program links the front-end too (it never opens a window there).
  target_link_options(citystrike PRIVATE -sMAX_WEBGL_VERSION=2)

  # SDL's sound calls back through dynCall and resumes its audio on a touch; the names' "$" go
  # in a file, out of the shell's reach.
  file(WRITE "${CMAKE_BINARY_DIR}/page-library.json" "[\"$dynCall\", \"$autoResumeAudioContext\"]\n")
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  add_executable(citystrike_page ${app_sources} ${web_sources})
  target_link_libraries(citystrike_page PRIVATE ${CITYSTRIKE_GAME_LINK} nlohmann_json::nlohmann_json PkgConfig::DESKTOP)
  set_target_properties(citystrike_page PROPERTIES OUTPUT_NAME citystrike SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/page")
  target_link_options(citystrike_page PRIVATE
    -sENVIRONMENT=web -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sMINIFY_HTML=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/page-library.json"
    "-sEXPORTED_FUNCTIONS=_main,_citystrike_save_progress"
    -lidbfs.js "SHELL:--shell-file ${web_dir}/shell.html" "SHELL:--pre-js ${web_dir}/pre.js"
    # (SHELL: keeps the repeated option: CMake would fold the copies into one.)
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@${font}"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/bench/hero_mission14_fire.sim@/bench/hero_mission14_fire.sim")
  # The packed files are no inputs CMake knows of: a changed asset relinks the page.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/assets/*")
  set_property(TARGET citystrike_page APPEND PROPERTY LINK_DEPENDS ${packed})
  set_property(TARGET citystrike_page APPEND PROPERTY LINK_DEPENDS
    "${web_dir}/shell.html" "${web_dir}/pre.js" ${font} "${CMAKE_BINARY_DIR}/page-library.json")

  # The front-end's screenshots need a desktop display; the page has its own browser test, in
  # headless Chromium (its pictures go to build-web/screenshots).
  set_tests_properties(screenshot_front_end PROPERTIES DISABLED TRUE)
  add_test(NAME web_page COMMAND ${CITYSTRIKE_NODE} --experimental-websocket
    "${CMAKE_CURRENT_SOURCE_DIR}/tests/web/page_test.mjs" "${CMAKE_BINARY_DIR}/page" "${CMAKE_BINARY_DIR}/screenshots")
  set_tests_properties(web_page PROPERTIES TIMEOUT 600)
endfunction()
cmake_language(DEFER CALL citystrike_web_targets)
