# The WebAssembly build of the programs: each program compiled by em++
# (Debian's emscripten) into one script with its module embedded, which runs
# under Node (the golden cases, label wasm) and in the catalogue's pages. The
# native build stays as it is; these are extra targets beside it.

set(WASM_DIR "${PROJECT_SOURCE_DIR}/wasm")

# The golden files a WebAssembly run takes before the common ones: its own
# (<case>.wasm.out and so on), then libc++'s, the library em++ builds with.
set(WASM_VARIANTS ${CASE_VARIANT_BUILD_wasm})

# find_wasm_tools()
#
# Sets EMXX (em++), NODE and WASM_LAUNCHER (the command that runs a
# program's script as a native program runs: wasm/run.js), or stops the
# configure step naming the Debian packages. em++ runs its JavaScript tools with node and needs Debian's
# node-acorn, which Debian's nodejs finds in /usr/share/nodejs; another build
# of node finds it only through NODE_PATH, which every em++ step here sets.
function(find_wasm_tools)
    find_program(EMXX em++)
    find_program(NODE node)
    set(packages "emscripten nodejs node-acorn")
    if(NOT EMXX OR NOT NODE)
        message(FATAL_ERROR "The WebAssembly build needs em++ and node, from the Debian packages "
                            "${packages}:\n    apt-get install ${packages}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                            ${NODE} -e "require('acorn')"
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
        message(FATAL_ERROR "em++ needs the JavaScript parser acorn, from the Debian package "
                            "node-acorn:\n    apt-get install node-acorn")
    endif()
    # The command that runs a program's script as a native program runs.
    set(WASM_LAUNCHER ${NODE} ${WASM_DIR}/run.js PARENT_SCOPE)
endfunction()

# The em++ options of every program, each for a reason:
set(WASM_OPTIONS
    -std=c++17 -O2
    -fexceptions               # catch blocks are compiled out without it
    -sSINGLE_FILE              # the module inside the script: no fetch(), which
                               # Node refuses for a path and a file:// page cannot do
    -sMODULARIZE -sEXPORT_NAME=createProgram  # a function that makes a fresh run
    -sENVIRONMENT=web,worker,node  # the page, its worker and the tests load the same script
    -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=callMain  # started by the runner
    -sEXIT_RUNTIME             # the C library's buffers are flushed at exit
    -sFILESYSTEM=0             # no file system: streams.js serves the three streams
    -sALLOW_MEMORY_GROWTH      # the heap grows to 2 GiB, and a larger request fails
    --js-library ${WASM_DIR}/streams.js
    # the script inside one function whose text a page can start again in a
    # Worker (script_begin.js says why)
    --extern-pre-js ${WASM_DIR}/script_begin.js --extern-post-js ${WASM_DIR}/script_end.js)

# add_wasm_script(<source> <script>)
#
# Compiles one main source with em++ into the script <script>, with the
# project's warnings (errors where the build makes them so).
function(add_wasm_script source script)
    set(warnings "$<TARGET_PROPERTY:warnings,INTERFACE_COMPILE_OPTIONS>")
    if(CMAKE_COMPILE_WARNING_AS_ERROR)
        list(APPEND warnings -Werror)
    endif()
    get_filename_component(name "${script}" NAME_WE)
    add_custom_command(OUTPUT ${script}
        COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                ${EMXX} ${WASM_OPTIONS} ${warnings} -MD -MF ${script}.d -MT ${script}
                ${source} -o ${script}
        DEPENDS ${source} ${WASM_DIR}/streams.js
                ${WASM_DIR}/script_begin.js ${WASM_DIR}/script_end.js
        DEPFILE ${script}.d
        COMMENT "Compiling ${name} to WebAssembly"
        COMMAND_EXPAND_LISTS
        VERBATIM)
endfunction()

# add_wasm_programs(<program>...)
#
# Compiles each program's main.cpp with em++ into
# <build>/wasm/<program>.js (add_wasm_script), and adds the target
# wasm_programs, which builds them all. Sets each program's WASM_SCRIPT
# property to its script.
function(add_wasm_programs)
    set(scripts "")
    foreach(program IN LISTS ARGN)
        get_target_property(folder ${program} PROGRAM_FOLDER)
        set(script ${PROJECT_BINARY_DIR}/wasm/${program}.js)
        add_wasm_script(${PROJECT_SOURCE_DIR}/${folder}/main.cpp ${script})
        set_target_properties(${program} PROPERTIES WASM_SCRIPT ${script})
        list(APPEND scripts ${script})
    endforeach()
    add_custom_target(wasm_programs ALL DEPENDS ${scripts})
endfunction()
