# Warnings for our own targets only; third-party headers come in as SYSTEM.
# The presets that CI builds (release, debug-asan) turn SLIDERUN_WERROR on: a warning fails them.
option(SLIDERUN_WERROR "Treat warnings in our own code as errors" OFF)

function(sliderun_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(SLIDERUN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
