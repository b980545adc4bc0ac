# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
# The tests of the Windows build (included from tests/CMakeLists.txt), run
# by CTest through CMAKE_CROSSCOMPILING_EMULATOR (packaging/windows/wine-run
# under Wine on Linux): the suites that hold on every system, each linked
# as on Linux, the Windows save's own, and what ships driven on a real X
# display under Wine (program.sh, installer.sh).
foreach(suite IN ITEMS
        tst_exceptionpolicy:padbinder_framework_core
        tst_appliers:padbinder_framework_controls
        tst_guiplatform:padbinder_framework_runtime
        tst_propertyblock:padbinder_window
        tst_pumpstate:padbinder_framework_gamepad
        tst_window1:padbinder_app
        tst_startup:padbinder_app
        tst_menubar:padbinder_app
        tst_windowssave:padbinder_framework_files
        tst_windowsdrives:padbinder_framework_savedialog)
    string(REPLACE ":" ";" suite "${suite}")
    padbinder_test(${suite})
endforeach()
# The pads with SDL's virtual ones, which exist only in the process that
# makes them: the test links SDL2 itself, and the program's run-time load
# finds the same DLL.
padbinder_test(tst_windowspads padbinder_app)
find_library(SDL2_LIBRARY NAMES SDL2 REQUIRED)
target_link_libraries(tst_windowspads PRIVATE ${SDL2_LIBRARY})
target_include_directories(tst_windowspads PRIVATE ${SDL2_INCLUDE_DIR})

# Wine starts slowly, and once in a while stalls for a minute or two.
set_property(TEST tst_exceptionpolicy tst_appliers tst_guiplatform tst_propertyblock tst_pumpstate tst_window1
             tst_startup tst_menubar tst_windowssave tst_windowsdrives tst_windowspads PROPERTY TIMEOUT 300)

# What ships, once packed (the windows_package target): the program from
# its zip, the installer.
set(shipped ${PROJECT_BINARY_DIR}/padbinder-${PROJECT_VERSION}-windows-x86_64)
add_test(NAME program_under_wine COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/program.sh ${shipped}.zip)
add_test(NAME installer_under_wine
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer.sh ${shipped}-setup.exe ${PROJECT_VERSION})
set_tests_properties(program_under_wine installer_under_wine PROPERTIES TIMEOUT 600)
add_test(NAME windows_hardening COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/hardening.sh ${shipped}.zip)
