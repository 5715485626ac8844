#pragma once
// The shared sound player of the program, on Qt Multimedia.

// Installs the player behind ReproducirSonido. The player itself is made on the main thread the
// first time a sound plays; a computer without an audio output plays nothing and logs it.
void InstalarReproductorSonidoMultimedia();
