# tramzel_layout_descriptions(TARGET NAME OUTPUT_DIR FORMS...): makes the window descriptions of
# FORMS (Qt Designer's .ui files) into the layer's layouts, OUTPUT_DIR/NAME.h and .cpp in the
# namespace NAME, and builds the .cpp into TARGET. It runs again whenever a form or the
# converter changes.
function(tramzel_layout_descriptions target name output_dir)
    set(header ${output_dir}/${name}.h)
    set(source ${output_dir}/${name}.cpp)
    add_custom_command(OUTPUT ${header} ${source}
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/ui_layout.py
            --header ${header} --source ${source} --namespace ${name} ${ARGN}
        DEPENDS ${ARGN} ${PROJECT_SOURCE_DIR}/tools/ui_layout.py
        VERBATIM)
    target_sources(${target} PRIVATE ${source})
    target_include_directories(${target} PRIVATE ${output_dir})
endfunction()
