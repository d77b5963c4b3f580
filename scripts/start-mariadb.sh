#!/usr/bin/env bash
# Starts a MariaDB server of our own for the score database tests, on a local socket only (no network),
# with a database and a user, and prints the client's connection string. Usage:
#   scripts/start-mariadb.sh        installs mariadb-server when missing (as root), starts the server
#   scripts/start-mariadb.sh stop   stops the server that it started
# RIDGE_MARIADB_DIR names its folder (build-mariadb by default): the data, the socket, the server's log
# and client.env, which sets the RIDGE_TEST_MARIADB_* variables that the database tests read (source it).
# The user's password is RIDGE_MARIADB_PASSWORD when set, otherwise generated; it is written only to
# client.env (owner-only) and never printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${RIDGE_MARIADB_DIR:-$root/build-mariadb}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
socket=$dir/mysqld.sock
pidfile=$dir/mysqld.pid
database=ridge_scores
user=ridge

stop_server() {
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  kill -CONT "$pid" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$pidfile"
}

if [ "${1:-}" = "stop" ]; then
  stop_server
  echo "MariaDB stopped"
  exit 0
fi

source "$root/scripts/deps.sh"
ridge_install_missing mariadb-server odbc-mariadb

stop_server
if [ ! -d "$dir/data/mysql" ]; then
  mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" --auth-root-authentication-method=socket \
    --skip-test-db >"$dir/install.log" 2>&1 || { cat "$dir/install.log"; exit 1; }
fi
mariadbd --no-defaults --datadir="$dir/data" --socket="$socket" --pid-file="$pidfile" --skip-networking \
  --user="$(id -un)" --log-error="$dir/server.log" --innodb-buffer-pool-size=32M >/dev/null 2>&1 &
for _ in $(seq 1 300); do
  mariadb-admin --no-defaults --socket="$socket" -u root ping >/dev/null 2>&1 && break
  sleep 0.1
done
mariadb-admin --no-defaults --socket="$socket" -u root ping >/dev/null 2>&1 || {
  tail -n 30 "$dir/server.log" >&2 || true
  echo "MariaDB did not start (its log: $dir/server.log)" >&2
  exit 1
}

password=${RIDGE_MARIADB_PASSWORD:-$(head -c 18 /dev/urandom | base64 | tr -d '/+=')}
# The statements go on standard input, so that the password is in no process's arguments. A quote in a
# given password is doubled, as SQL writes it.
quoted=${password//\'/\'\'}
mariadb --no-defaults --socket="$socket" -u root <<SQL
CREATE DATABASE IF NOT EXISTS $database;
CREATE USER IF NOT EXISTS '$user'@'localhost';
ALTER USER '$user'@'localhost' IDENTIFIED BY '$quoted';
GRANT ALL ON $database.* TO '$user'@'localhost';
SQL

umask 077
cat >"$dir/client.env" <<ENV
export RIDGE_TEST_MARIADB_SOCKET='$socket'
export RIDGE_TEST_MARIADB_DATABASE='$database'
export RIDGE_TEST_MARIADB_USER='$user'
export RIDGE_TEST_MARIADB_PASSWORD='${password//\'/\'\\\'\'}'
export RIDGE_TEST_MARIADB_PID='$(cat "$pidfile")'
ENV
echo "MariaDB started: DRIVER=MariaDB Unicode;SOCKET=$socket;DATABASE=$database;UID=$user;PWD=(see $dir/client.env)"
