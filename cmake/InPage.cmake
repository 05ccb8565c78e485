# The in-page build of the programs: each program compiled by clang and lld
# running as WebAssembly under node (the npm package @yowasp/clang, pinned in
# compiler/package-lock.json), the compiler the catalogue's pages are to run,
# into a wasm32-wasip1 module whose golden cases run under node through the
# project's own WASI host (compiler/wasi.mjs), label inpage. The native build
# stays as it is; these are extra targets beside it.

set(INPAGE_DIR "${PROJECT_SOURCE_DIR}/compiler")
set(INPAGE_PACKAGE "${INPAGE_DIR}/node_modules/@yowasp/clang/gen")
# libc++abi's and libunwind's sources, from which the build makes the
# exception runtime that the package lacks (compiler/prepare.mjs).
set(INPAGE_RUNTIME_SOURCES "/usr/share/emscripten/system/lib")
# The prepared compiler: the package's bundle beside the trimmed /usr.
set(INPAGE_COMPILER "${PROJECT_BINARY_DIR}/compiler")

# find_inpage_compiler()
#
# Sets INPAGE_NODE and INPAGE_LAUNCHER (the command that runs a program's
# module as a native program runs: compiler/run.mjs), or stops the configure
# step naming what is missing and the one command that adds it.
function(find_inpage_compiler)
    find_program(INPAGE_NODE node)
    if(NOT INPAGE_NODE)
        message(FATAL_ERROR "The in-page build needs node, from the Debian package nodejs:\n"
                            "    apt-get install nodejs")
    endif()
    if(NOT EXISTS "${INPAGE_PACKAGE}/bundle.js")
        message(FATAL_ERROR "The in-page build needs its compiler, the npm package @yowasp/clang "
                            "pinned in compiler/package-lock.json:\n    npm ci --prefix compiler")
    endif()
    if(NOT EXISTS "${INPAGE_RUNTIME_SOURCES}/libcxxabi/src/cxa_exception.cpp")
        message(FATAL_ERROR "The in-page compiler's exception runtime is built from the sources "
                            "in the Debian package emscripten:\n    apt-get install emscripten")
    endif()
    set(INPAGE_LAUNCHER ${INPAGE_NODE} ${INPAGE_DIR}/run.mjs PARENT_SCOPE)
endfunction()

# add_inpage_compiler()
#
# Adds the target inpage_compiler, which prepares the compiler in
# INPAGE_COMPILER from the package and the runtime's sources.
function(add_inpage_compiler)
    set(outputs "")
    foreach(name bundle.js package.json llvm-resources.tar llvm.core.wasm)
        list(APPEND outputs ${INPAGE_COMPILER}/${name})
    endforeach()
    file(GLOB_RECURSE runtime_sources CONFIGURE_DEPENDS
         "${INPAGE_RUNTIME_SOURCES}/libcxxabi/*" "${INPAGE_RUNTIME_SOURCES}/libunwind/*")
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${INPAGE_NODE} ${INPAGE_DIR}/prepare.mjs ${INPAGE_PACKAGE}
                ${INPAGE_RUNTIME_SOURCES} ${INPAGE_COMPILER}
        DEPENDS ${INPAGE_DIR}/prepare.mjs ${INPAGE_DIR}/toolchain.mjs ${INPAGE_DIR}/tar.mjs
                ${INPAGE_DIR}/program.mjs ${INPAGE_DIR}/pipe_buffer.cpp
                ${INPAGE_DIR}/package-lock.json ${INPAGE_PACKAGE}/bundle.js ${runtime_sources}
        COMMENT "Preparing the in-page compiler, its exception runtime and its pipe buffer"
        VERBATIM)
    add_custom_target(inpage_compiler DEPENDS ${outputs})
    set_property(GLOBAL PROPERTY INPAGE_COMPILER_FILES ${outputs})
endfunction()

# add_inpage_module(<module> (PROGRAM <program> | SOURCE <file>) [ROOT <folder>])
#
# Compiles the manifest's program, or one source file (from the source root),
# with the prepared compiler into <module>, with the manifest's warnings
# (errors where the build makes them so), as the page compiles it: a main
# source that starts with includes of standard headers through the
# precompiled header of those includes, failing where it could not be used,
# so that every case of the lane runs on what it compiled. ROOT reads the
# files from another folder that holds them at the same paths.
function(add_inpage_module module)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROGRAM;SOURCE;ROOT" "")
    set(what --require-preamble --program ${arg_PROGRAM})
    set(name ${arg_PROGRAM})
    if(arg_SOURCE)
        set(what --require-preamble --source ${arg_SOURCE})
        set(name ${arg_SOURCE})
    endif()
    if(arg_ROOT)
        list(APPEND what --root ${arg_ROOT})
    endif()
    if(CMAKE_COMPILE_WARNING_AS_ERROR)
        list(APPEND what --werror)
    endif()
    get_property(compiler GLOBAL PROPERTY INPAGE_COMPILER_FILES)
    add_custom_command(OUTPUT ${module}
        COMMAND ${INPAGE_NODE} ${INPAGE_DIR}/compile.mjs --compiler ${INPAGE_COMPILER}
                --manifest ${PROJECT_BINARY_DIR}/manifest.tsv ${what} --output ${module}
        DEPENDS ${compiler} ${PROJECT_BINARY_DIR}/manifest.tsv ${INPAGE_DIR}/compile.mjs
                ${INPAGE_DIR}/program.mjs ${INPAGE_DIR}/preamble.mjs ${INPAGE_DIR}/toolchain.mjs
                ${INPAGE_DIR}/manifest.mjs
        DEPFILE ${module}.d
        COMMENT "Compiling ${name} with the in-page compiler"
        VERBATIM)
endfunction()

# add_inpage_programs(<program>...)
#
# Compiles each program into <build>/inpage/<program>.wasm
# (add_inpage_module), and adds the target inpage_programs, which builds them
# all. Sets each program's INPAGE_MODULE property to its module.
function(add_inpage_programs)
    add_inpage_compiler()
    set(modules "")
    foreach(program IN LISTS ARGN)
        set(module ${PROJECT_BINARY_DIR}/inpage/${program}.wasm)
        add_inpage_module(${module} PROGRAM ${program})
        set_target_properties(${program} PROPERTIES INPAGE_MODULE ${module})
        list(APPEND modules ${module})
    endforeach()
    add_custom_target(inpage_programs ALL DEPENDS ${modules})
endfunction()
