message(STATUS "install tests later")
