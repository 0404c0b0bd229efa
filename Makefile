# The two commands a newcomer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test build-native build-win32 build-asan bench soak bootstrap clean

bootstrap:
	@tools/bootstrap.sh

build-native: bootstrap
	cmake --preset native
	cmake --build --preset native -j $(JOBS)

build-win32: bootstrap
	cmake --preset win32
	cmake --build --preset win32 -j $(JOBS)

build-asan: bootstrap
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

run: build-native
	build/native/src/app/quorandel

test: build-native build-win32 build-asan
	ctest --preset native -j $(JOBS)
	ctest --preset win32 -j $(JOBS)
	ctest --preset asan -j $(JOBS)

soak: build-native
	SDL_VIDEODRIVER=offscreen build/native/tools/soak/quorandel_soak 1000000

clean:
	rm -rf build
