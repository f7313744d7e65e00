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
# The page is downloaded: its code is built for size (mission 14's bench in the README shows
# what that costs in speed), and the linker's own optimizer shrinks it again (-Oz below).
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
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
ProgressStoreFiles.two_processes_keep_each_others_progress:ProgressStoreFiles.a_start_waits_for_another_processes_lock:\
ProgressStoreFiles.two_processes_winning_at_once_both_count")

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
  # in a file, out of the shell's reach. Written only when it changes: it is a link input.
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/page-library.json" CONTENT [=[["$dynCall", "$autoResumeAudioContext"]
]=])
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

  # What the page packs, made smaller than the files the desktop reads (scripts/web/pack_assets.py):
  # compact JSON, Ogg sounds, PNG sprites, the font cut to the glyphs the game shows.
  set(packed_dir "${CMAKE_BINARY_DIR}/page-assets")
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/assets/*")
  file(GLOB_RECURSE shown_texts CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/src/*.h")
  set(pack_script "${CMAKE_CURRENT_SOURCE_DIR}/scripts/web/pack_assets.py")
  add_custom_command(OUTPUT "${packed_dir}/stamp"
    COMMAND python3 "${pack_script}" "${CMAKE_CURRENT_SOURCE_DIR}" "${font}" "${packed_dir}"
    COMMAND ${CMAKE_COMMAND} -E touch "${packed_dir}/stamp"
    DEPENDS ${packed} ${shown_texts} "${pack_script}" "${font}"
    COMMENT "Packing the page's assets" VERBATIM)
  add_custom_target(citystrike_page_assets DEPENDS "${packed_dir}/stamp")
  # The page's own copies of the engine and the game, compiled for link-time optimisation, so
  # that the linker drops and folds code across every file. The node programs keep the plain
  # objects: their links stay seconds long.
  foreach(lib citystrike_platform citystrike_game)
    get_target_property(lib_sources ${lib} SOURCES)
    add_library(${lib}_page OBJECT ${lib_sources})
    # Its settings and libraries come from the plain library (whose objects a transitive link
    # leaves out), its private libraries named again.
    target_link_libraries(${lib}_page PUBLIC ${lib} PRIVATE SQLite::SQLite3 nlohmann_json::nlohmann_json)
    target_compile_options(${lib}_page PRIVATE -flto)
  endforeach()
  add_executable(citystrike_page ${app_sources} ${web_sources})
  target_compile_options(citystrike_page PRIVATE -flto)
  target_link_libraries(citystrike_page PRIVATE citystrike_game_page citystrike_platform_page
    nlohmann_json::nlohmann_json PkgConfig::DESKTOP)
  set_target_properties(citystrike_page PROPERTIES OUTPUT_NAME citystrike SUFFIX .html
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/page")
  target_link_options(citystrike_page PRIVATE
    -flto -Oz -sENVIRONMENT=web -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sMINIFY_HTML=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/page-library.json"
    "-sEXPORTED_FUNCTIONS=_main,_citystrike_page_hidden,_citystrike_full_screen_at,_citystrike_time_scale,_citystrike_record_mark"
    -lidbfs.js "SHELL:--shell-file ${web_dir}/shell.html" "SHELL:--pre-js ${web_dir}/pre.js"
    # (SHELL: keeps the repeated option: CMake would fold the copies into one.)
    "SHELL:--preload-file ${packed_dir}/assets@/assets"
    "SHELL:--preload-file ${packed_dir}/font.ttf@${font}"
    # Each campaign's heaviest scene in play, for the page's timings (tests/web/bench_page.mjs).
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/bench/hero_mission14_fire.sim@/bench/hero_mission14_fire.sim"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/bench/vehicle_mission1_drive.sim@/bench/vehicle_mission1_drive.sim"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/bench/hostage_mission15_scope.sim@/bench/hostage_mission15_scope.sim"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/bench/checkpoint_mission15.sim@/bench/checkpoint_mission15.sim")
  add_dependencies(citystrike_page citystrike_page_assets)
  # The packed files are no inputs CMake knows of: the stamp, touched when they were packed
  # again, relinks the page.
  set(finish_script "${CMAKE_CURRENT_SOURCE_DIR}/scripts/web/finish_page.py")
  set_property(TARGET citystrike_page APPEND PROPERTY LINK_DEPENDS "${packed_dir}/stamp"
    "${web_dir}/shell.html" "${web_dir}/pre.js" "${CMAKE_BINARY_DIR}/page-library.json" "${finish_script}")
  # After each link: the icons, the manifest, the service worker that keeps this build's files,
  # and a gzip and a Brotli copy of each file for the server (scripts/web/serve.py).
  add_custom_command(TARGET citystrike_page POST_BUILD
    COMMAND python3 "${finish_script}" "${CMAKE_BINARY_DIR}/page" VERBATIM)

  # The front-end's screenshots need a desktop display; the page has its own browser test, in
  # headless Chromium (its pictures go to build-web/screenshots).
  set_tests_properties(screenshot_front_end PROPERTIES DISABLED TRUE)
  # The generators' check plans scenarios by driving a native citystrike through pipes; the
  # native suite runs it on the same sources.
  set_tests_properties(generated_content_is_current PROPERTIES DISABLED TRUE)
  # The vehicle's whole-campaign runs replay key timings planned on the native build over
  # kilometres of driving; the browser build's arithmetic (its compiler and maths library) does
  # not match the native one bit for bit, and by the later missions the vehicle has drifted off
  # the planned line and misses a delivery. The native suite runs them; here the shorter
  # vehicle runs and every other campaign's stay.
  set_tests_properties(scenario_vehicle_all_missions_played scenario_vehicle_all_missions_touch_played
    scenario_vehicle_first_launch_restarts_played PROPERTIES DISABLED TRUE)
  add_test(NAME web_page COMMAND ${CITYSTRIKE_NODE} --experimental-websocket
    "${CMAKE_CURRENT_SOURCE_DIR}/tests/web/page_test.mjs" "${CMAKE_BINARY_DIR}/page" "${CMAKE_BINARY_DIR}/screenshots"
    $<TARGET_FILE:citystrike>)
  set_tests_properties(web_page PROPERTIES TIMEOUT 600)
endfunction()
cmake_language(DEFER CALL citystrike_web_targets)
