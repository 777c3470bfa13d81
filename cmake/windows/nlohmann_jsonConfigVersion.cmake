# The version of Debian's nlohmann-json3-dev that nlohmann_jsonConfig.cmake stands for.
set(PACKAGE_VERSION 3.11.2)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
