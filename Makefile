# The two commands of the README: `make run` and `make test`. Both set up what is missing first.
SHELL := /bin/bash
PRESET := $(if $(filter true,$(CI)),ci,default)
BUILD_DIR := build
SERVICE_PORT ?= 8787
DATA_DIR ?= $(HOME)/.local/share/treplinor-dev

.PHONY: deps ui build run test test-cpp test-ui test-e2e lint clean bench

deps:
	@scripts/install-deps.sh

ui: deps
	cd ui && npm run build

build: ui
	cmake --preset $(PRESET) >/dev/null
	cmake --build $(BUILD_DIR)

run: build
	@scripts/run-desktop.sh "$(BUILD_DIR)" "$(SERVICE_PORT)" "$(DATA_DIR)"

test: build
	@scripts/run-tests.sh "$(BUILD_DIR)" all

test-cpp: build
	@scripts/run-tests.sh "$(BUILD_DIR)" cpp

test-ui: deps
	@scripts/run-tests.sh "$(BUILD_DIR)" ui

test-e2e: build
	@scripts/run-tests.sh "$(BUILD_DIR)" e2e

# clang-tidy reads the compile commands and the generated sources, so the build comes first.
lint: build
	@scripts/lint.sh "$(BUILD_DIR)"

bench: build
	scripts/run-benchmarks.sh "$(BUILD_DIR)"

clean:
	rm -rf $(BUILD_DIR) build-sanitize ui/dist
