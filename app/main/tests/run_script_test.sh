#!/usr/bin/env bash
# scripts/run with a stand-in client and the real service beside it: the script returns once the
# client has ended, on Ctrl-C and on SIGTERM, and no local platform server or service of the run is
# left; a service that was running ends its log with its last line. Each run is bounded by a
# watchdog that kills it after a minute (a hanging script fails the case instead of the whole test).
# Usage: run_script_test.sh <scripts/run> <ZorvaGamesService>
set -euo pipefail

# scripts/run serves on the fixed ports of share/environments.json: where the machine allows it,
# the test runs in a network namespace of its own, so that nothing else on the machine (another
# test run, a developer's scripts/run) holds those ports.
if [[ -z "${ZG_RUN_TEST_NETNS:-}" ]] && unshare --user --map-root-user --net true 2>/dev/null; then
    exec env ZG_RUN_TEST_NETNS=1 unshare --user --map-root-user --net "$0" "$@"
fi
if [[ -n "${ZG_RUN_TEST_NETNS:-}" ]]; then
    ip link set lo up
fi

set -m # each run in a process group of its own, with Ctrl-C's signal not ignored

run="$1"
work="$(mktemp -d "$HOME/run-test.XXXXXX")"
cp "$2" "$work/ZorvaGamesService" # scripts/run starts the service beside the client
service_log="${ZORVA_MACHINE_ROOT:?}/ZorvaGamesService/logs/service.log"
marker="run-script-test-$$"
failures=0

fail() {
    echo "FAIL [$case_name]: $*" >&2
    failures=$((failures + 1))
}

# The stand-in clients: one ends at once with status 3; one says it runs (its pid on the pipe)
# and stays until it is ended; one restarts as the client does (its successor, started with
# "-restart", "" and "--pid=" its pid, runs once it ends) and its successor stays.
cat >"$work/exits" <<'EOF'
#!/bin/sh
exit 3
EOF
cat >"$work/stays" <<'EOF'
#!/bin/sh
echo $$ >"$STANDIN_PIPE"
exec sleep infinity
EOF
cat >"$work/restarts" <<'EOF'
#!/bin/sh
if [ "$1" = -restart ]; then
    echo >"$STANDIN_HANDOVER"
    echo $$ >"$STANDIN_PIPE"
    sleep infinity &
    trap 'kill $!; exit 143' TERM
    wait
    exit 0
fi
"$0" -restart "" "--pid=$$" </dev/null >/dev/null 2>&1 &
read -r started <"$STANDIN_HANDOVER"
exit 5
EOF
chmod +x "$work/exits" "$work/stays" "$work/restarts"
mkfifo "$work/pipe" "$work/handover"
exec {pipe}<>"$work/pipe"

# The processes of a program (matched in the command line) started by this test's runs: they
# carry the marker in their environment.
left_of() {
    local entry pid
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        tr '\0' ' ' 2>/dev/null <"$entry/cmdline" | grep -q "$1" || continue
        tr '\0' '\n' 2>/dev/null <"$entry/environ" | grep -qxF "ZG_RUN_TEST=$marker" || continue
        echo "$pid"
    done
}

# Starts the script (its pid leads its process group) and the watchdog.
start() {
    rm -f "$service_log"
    ZG_RUN_TEST=$marker ZORVA_RUN_CLIENT="$work/$1" STANDIN_PIPE="$work/pipe" \
        STANDIN_HANDOVER="$work/handover" "$run" >"$work/out" 2>&1 &
    script=$!
    (sleep 60 && kill -KILL -- "-$script") >/dev/null 2>&1 &
    watchdog=$!
}

finish() {
    local expected=$1 status=0
    wait "$script" || status=$?
    kill -- "-$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || true
    if [[ $status -eq 137 ]]; then
        fail "the script did not return (killed by the watchdog)"
    elif [[ $status -ne $expected ]]; then
        fail "exit status $status, expected $expected"
    fi
    grep -q "run: local platform server ready at" "$work/out" || fail "the server never got ready"
    grep -q "run: service started" "$work/out" || fail "the service was not started"
    local left program
    for program in devserver/devserver.py ZorvaGamesService; do
        left="$(left_of "$program")"
        if [[ -n "$left" ]]; then
            fail "$program process(es) left: $left"
            kill -KILL $left 2>/dev/null || true
        fi
    done
    if [[ $failures -ne 0 ]]; then
        echo "--- output of the run ---" >&2
        cat "$work/out" >&2
    fi
}

# Ends a run that went wrong before its signal could be sent.
abandon() {
    kill -KILL -- "-$script" 2>/dev/null || true
    wait "$script" 2>/dev/null || true
    kill -- "-$watchdog" 2>/dev/null || true
    wait "$watchdog" 2>/dev/null || true
    echo "--- output of the run ---" >&2
    cat "$work/out" >&2
}

# The stay client's pid, once it runs.
client_started() {
    if ! read -r -t 60 -u "$pipe" client; then
        fail "the client did not start"
        return 1
    fi
}

# The service runs its cycles (its stop signals are taken from here on); the wait follows the
# log as it grows.
service_running() {
    local found=0 follower
    grep -q -m1 "exec 1" < <(exec timeout 60 tail -n +1 -F "$service_log" 2>/dev/null) || found=$?
    follower=$!
    kill "$follower" 2>/dev/null || true
    if [[ $found -ne 0 ]]; then
        fail "the service did not run its first cycle"
        return 1
    fi
}

service_ended_cleanly() {
    tail -n 1 "$service_log" | grep -q "last line" \
        || fail "the service's log does not end with its last line: $(tail -n 3 "$service_log")"
}

client_ended() {
    if kill -0 "$client" 2>/dev/null; then
        fail "the client $client still runs"
        kill -KILL "$client" 2>/dev/null || true
    fi
}

case_name="client-exits"
start exits
finish 3

case_name="ctrl-c"
start stays
if client_started && service_running; then
    kill -INT -- "-$script" # the terminal sends Ctrl-C to the whole foreground group
    finish 130
    client_ended
    service_ended_cleanly
else
    abandon
fi

case_name="sigterm"
start stays
if client_started && service_running; then
    kill -TERM "$script"
    finish 143
    client_ended
    service_ended_cleanly
else
    abandon
fi

# The client restarts: the run stays with its successor, until the script is terminated.
case_name="restart"
start restarts
if client_started && service_running; then
    kill -0 "$script" 2>/dev/null || fail "the script ended with the client that restarted"
    grep -q "run: the client restarted (pid $client)" "$work/out" \
        || fail "the run did not follow the restarted client"
    kill -TERM "$script"
    finish 143
    client_ended
    service_ended_cleanly
else
    abandon
fi

rm -rf "$work"
[[ $failures -eq 0 ]] && echo "PASS" || exit 1
