# The one GoogleTest main of the test programs, which runs them inside one application object
# that knows the layer's own test layout besides the program's, with the driver of this build's
# backend (tests/driver.h); `gtest` names GoogleTest's library as this build finds it.
function(tramzel_test_main gtest)
    add_library(tramzel_test_main STATIC main.cpp forms/TestLayouts.cpp ${tramzel_backend}_driver.cpp)
    target_include_directories(tramzel_test_main PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(tramzel_test_main PUBLIC tramzel_core ${gtest} ${ARGN})
    set(test_layout ${CMAKE_SOURCE_DIR}/platform/testing/TTestForm.ui)
    tramzel_layout_descriptions(tramzel_test_main test_layouts ${CMAKE_CURRENT_BINARY_DIR}/forms ${test_layout})
endfunction()

# The core tests that need nothing of one system or toolkit: both builds run them.
set(portable_core_tests
    clock_test.cpp
    completion_test.cpp
    codec_test.cpp
    edit_view_test.cpp
    fit_test.cpp
    font_request_test.cpp
    generator_test.cpp
    letter_law_test.cpp
    letter_model_test.cpp
    processor_hold_test.cpp
    text_box_test.cpp
    thread_test.cpp
    tick_test.cpp)

# The control and window tests that drive the windows through the test driver alone: both
# builds run them, the Windows one under Wine (here the edit controls' among the core tests, the
# hostile input among the stress tests).
set(portable_window_tests
    aux_windows_test.cpp
    check_controls_test.cpp
    edit_controls_test.cpp
    errors_test.cpp
    faults_test.cpp
    forms_test.cpp
    hostile_input_test.cpp
    main_window_test.cpp
    test_form_test.cpp
    track_bar_test.cpp)
