#!/bin/sh
# Stand-in for the 64-bit STM32 virtual COM port driver installer.
exec "$(dirname "$0")/../../stand-in.sh" "USB driver installer, 64-bit"
