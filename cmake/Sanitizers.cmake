# -DTAVIK_SANITIZE=address,undefined or -DTAVIK_SANITIZE=thread
if(TAVIK_SANITIZE)
  set(_san_flags -fsanitize=${TAVIK_SANITIZE} -fno-omit-frame-pointer)
  if(TAVIK_SANITIZE MATCHES "undefined")
    list(APPEND _san_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_san_flags})
  add_link_options(${_san_flags})
  message(STATUS "Sanitizers: ${TAVIK_SANITIZE}")
endif()

# -DTAVIK_FUZZ=ON (clang): coverage instrumentation for libFuzzer in every
# object, so the fuzzers see into the core library.
if(TAVIK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
