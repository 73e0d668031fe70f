#!/bin/sh
# Makes a throwaway certificate for the catalogue server on this machine: DIR/cert.pem (also the file
# the game trusts through its "moreGamesCaFile" setting) and DIR/key.pem, valid for 30 days for
# 127.0.0.1 and localhost.
set -eu
dir=${1:?usage: make-cert.sh DIR}
mkdir -p "$dir"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
  -subj "/CN=celloma catalogue (development)" \
  -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
  -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null
echo "$dir/cert.pem"
