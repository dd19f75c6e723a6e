# The two commands: `make run` plays, `make test` runs the whole suite.
.PHONY: run test test-schedule deps build build-asan bench soak balance format docs assets \
        assets-characters assets-courses assets-icons assets-ui install package

JOBS ?= $(shell nproc)
# The shuffled runs' first seed (gtest takes 1..99999); repeat a failing order with
# `make test SHUFFLE_SEED=N`.
SHUFFLE_SEED ?= $(shell echo $$(( $$(date +%s) % 99997 + 1 )))

# Opens the game's window (headless, with a note, where there is no display). Options after
# ARGS: `make run ARGS="--frames 300 --record session.txt"`.
run: build
	./build/release/src/sliderun $(ARGS)

# The release, sanitizer and fuzz builds, both ctest runs, three shuffled passes, the fuzz corpora
# replayed and the format check, overlapped (scripts/run_tests.sh); the logs are in build/test-logs.
test: deps
	@JOBS=$(JOBS) SHUFFLE_SEED=$(SHUFFLE_SEED) bash scripts/run_tests.sh

# The order ctest starts the tests in on a fresh build (slowest first), and the phases' times
# `make test` shows on a fresh checkout, from this build's last runs.
test-schedule:
	@mkdir -p tests/schedule
	@for p in release debug-asan; do \
	  sed '/^---$$/q' build/$$p/Testing/Temporary/CTestCostData.txt >tests/schedule/$$p.txt; done
	@{ echo "# make test's phases and their seconds on this checkout's last run; a checkout without a"; \
	  echo "# run of its own shows these. make test-schedule rewrites it."; \
	  sort build/test-logs/phase-seconds.txt; } >tests/schedule/phases.txt

deps:
	@bash scripts/install-deps.sh

# The game for a phone's browser: WebAssembly + WebGL 2 in build/web/, its libraries built from
# Debian's source packages with emscripten (cached in ~/.cache/sliderun-web). `make web` serves
# it on 127.0.0.1 (WEB_HOST=0.0.0.0: on the network too, WEB_PORT) and prints the addresses;
# `make web-build` only builds it.
.PHONY: web web-build web-deps web-test
WEB_PORT ?= 8021
WEB_HOST ?= 127.0.0.1
web-deps:
	@bash scripts/install-deps.sh web

web-build: web-deps
	@JOBS=$(JOBS) bash scripts/web-build.sh

web: web-build
	@python3 scripts/web-serve.py --host $(WEB_HOST) --port $(WEB_PORT)

# The web build in headless Chromium (a phone's screen, touch): title, START, a race, autoplay
# races, the save over a reload, sound after a touch.
web-test: web-build
	@python3 tests/web/browser_test.py

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@ln -sf build/release/compile_commands.json compile_commands.json

build-asan: deps
	@cmake --preset debug-asan >/dev/null
	@cmake --build --preset debug-asan -j $(JOBS)

# The game, its resource tree, menu entry, icon and notes under PREFIX (bin/, share/...).
PREFIX ?= /usr/local
install: build
	@cmake --install build/release --prefix $(PREFIX)

# The Debian package, stripped, with its dependencies declared:
# build/release/sliderun_VERSION_ARCH.deb (`apt install ./build/release/sliderun_*.deb`).
package: build
	@cd build/release && cpack -G DEB
	@ls -l build/release/sliderun_*.deb

bench: build
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# 1000 autoplay races under the sanitizer build, in parallel game processes, then every save
# checked against the races' traces (tools/soak). Not part of `make test`: it takes minutes.
# SOAK_RACES, SOAK_JOBS (default: every core), SOAK_DIR (build/soak) and the others of
# tools/soak/run_soak.py are taken from the environment or the command line.
soak: build-asan
	@python3 tools/soak/run_soak.py
	@python3 tools/soak/check_soak.py $(or $(SOAK_DIR),build/soak)

# docs/architecture.md's tables of the game's folders and the engine's libraries, and the README's
# table of the source folders, from the libraries' lines in the build (HOLDS, DEPS, ENGINE, LIBS).
docs:
	@cmake --preset release >/dev/null
	@python3 scripts/layers.py tables build/release/layers.tsv docs/architecture.md --write
	@python3 scripts/layers.py tables build/release/layers.tsv README.md --write

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# The balance report: many headless races per course and field size over the cores, then
# docs/balance.md and its plots. Sizes and options: BALANCE_RACES, BALANCE_BONUS_RACES,
# BALANCE_SCRIPT_RACES, BALANCE_PROBE_RACES, BALANCE_SESSIONS, BALANCE_JOBS, BALANCE_SEED,
# BALANCE_PARAMS, BALANCE_COMPARE (see tools/balance/balance.py --help). The system Python, which
# has matplotlib. By default the behaviour weights as they were before tuning are raced too, as
# "before" (BALANCE_COMPARE= turns that off).
balance: build
	@BALANCE_COMPARE="$${BALANCE_COMPARE-tools/balance/ParameterList_before_tuning.json}" \
	  /usr/bin/python3 tools/balance/balance.py

# Regenerates the committed assets from their descriptions under tools/ (repeatable byte for byte):
# the racers and costume models, the courses, the screens' templates and the UI art with the
# costume icons (a new catalogue row gets its model, its icon and its tile in one go).
assets: assets-characters assets-courses assets-ui

assets-characters:
	@sh tools/characters/make_characters.sh

assets-courses:
	@sh tools/make_courses.sh

# The mask and tights icons, drawn from the 3D models by the game's renderer (after the models).
assets-icons: assets-characters
	@sh tools/costume_icons/make_costume_icons.sh

# The screens' templates, then the UI art (which draws the costume icons last, from the models).
assets-ui: assets-characters
	@python3 tools/ui_templates/make_ui_templates.py
	@sh tools/ui_art/make_ui_art.sh
