# The two commands: `make run` plays, `make test` runs the whole suite.
.PHONY: run test deps build build-asan bench format assets assets-courses

JOBS ?= $(shell nproc)

run: build
	./build/release/src/sliderun

test: build build-asan
	ctest --preset release
	ctest --preset debug-asan

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@ln -sf build/release/compile_commands.json compile_commands.json

build-asan: deps
	@cmake --preset debug-asan >/dev/null
	@cmake --build --preset debug-asan -j $(JOBS)

bench: build
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Regenerates the committed assets from their sources under tools/ (repeatable byte for byte).
assets: assets-courses

assets-courses:
	@sh tools/make_courses.sh --omit MeshRenderer,Animator,ParticleSystem
