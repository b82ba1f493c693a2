#!/bin/sh
# Stand-in for the 32-bit STM32 virtual COM port driver installer.
exec "$(dirname "$0")/../../stand-in.sh" "USB driver installer, 32-bit"
