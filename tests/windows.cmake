# The core tests cross-built, with GoogleTest built from Debian's own sources for the cross
# compiler; CTest runs them under Wine.
