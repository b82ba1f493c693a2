#!/bin/sh
# Stand-in for the setup program of the Q-MX5 tool.
exec "$(dirname "$0")/../stand-in.sh" "Q-MX5 Tool setup"
