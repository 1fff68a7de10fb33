# Each target compiles its files in batches of CMAKE_UNITY_BUILD_BATCH_SIZE (a unity build): the heavy headers
# (the standard library, GLM, JSON, GoogleTest) are parsed and their templates compiled once per batch instead of
# once per file, which takes about 40 % off the CPU time of a build from scratch. It also means every file-local
# name (anonymous namespace, static) must be unique within its module: two files of one module that both define
# `kIdentity` or `Current()` do not compile together. Rename one, or share it through a header; never take the
# file out of the batch. -DCMAKE_UNITY_BUILD=OFF builds one file at a time (a quick check that each file includes
# what it uses).
if(NOT DEFINED CMAKE_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()
